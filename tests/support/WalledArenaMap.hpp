#pragma once

#include <string>

// An arena walled in by 32 pixels on every side, and nothing that fires.
// The map has no tiles, so the screen is black but for the players and the
// counters. The players are map object lines with ids other than 2 to 5.
inline std::string walledArenaWith(const std::string& players)
{
    return R"(<?xml version="1.0" encoding="UTF-8"?>
<map version="1.10" orientation="orthogonal" width="60" height="34" tilewidth="32" tileheight="32">
 <objectgroup id="1" name="Objects">
)" + players +
           R"( <object id="2" name="Blocker" type="Blocker" x="0" y="0" width="1920" height="32"/>
 <object id="3" name="Blocker" type="Blocker" x="0" y="1048" width="1920" height="32"/>
 <object id="4" name="Blocker" type="Blocker" x="0" y="0" width="32" height="1080"/>
 <object id="5" name="Blocker" type="Blocker" x="1888" y="0" width="32" height="1080"/>
 </objectgroup>
</map>
)";
}

// One player in the middle.
inline const std::string walledArenaMap = walledArenaWith(R"(  <object id="1" name="Player" type="Player" x="928" y="508" width="64" height="64">
   <properties>
    <property name="PlayerID" type="int" value="0"/>
    <property name="Texture" value="Player/black.png"/>
   </properties>
  </object>
)");
