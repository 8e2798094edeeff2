#pragma once

// One player in the middle of an arena walled in by 32 pixels on every side,
// and nothing that fires. The map has no tiles, so the screen is black but
// for the player and the counter.
inline const char* const walledArenaMap = R"(<?xml version="1.0" encoding="UTF-8"?>
<map version="1.10" orientation="orthogonal" width="60" height="34" tilewidth="32" tileheight="32">
 <objectgroup id="1" name="Objects">
  <object id="1" name="Player" type="Player" x="928" y="508" width="64" height="64">
   <properties>
    <property name="PlayerID" type="int" value="0"/>
    <property name="Texture" value="Player/black.png"/>
   </properties>
  </object>
  <object id="2" name="Blocker" type="Blocker" x="0" y="0" width="1920" height="32"/>
  <object id="3" name="Blocker" type="Blocker" x="0" y="1048" width="1920" height="32"/>
  <object id="4" name="Blocker" type="Blocker" x="0" y="0" width="32" height="1080"/>
  <object id="5" name="Blocker" type="Blocker" x="1888" y="0" width="32" height="1080"/>
 </objectgroup>
</map>
)";
