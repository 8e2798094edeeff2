<?xml version="1.0" encoding="UTF-8"?>
<tileset version="1.8" tiledversion="1.8.2" name="arena" tilewidth="32" tileheight="48" spacing="3" margin="2" tilecount="64" columns="8">
 <tileoffset x="4" y="-6"/>
 <image source="../images/arena_tiles.png" width="281" height="281"/>
</tileset>
