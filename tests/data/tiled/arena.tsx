<?xml version="1.0" encoding="UTF-8"?>
<tileset version="1.10" tiledversion="1.10.1" name="arena" tilewidth="32" tileheight="32" tilecount="64" columns="8">
 <image source="arena_tiles.png" width="256" height="256"/>
</tileset>
