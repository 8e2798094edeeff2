#pragma once

#include "assetgen/Color.hpp"

// One palette for the whole game: cool slate stone lit from the top left,
// brass and amber for what matters, dark ink for outlines.
namespace palette
{
const Color ink = rgb(0x12131B);
const Color floorLight = rgb(0x6A7A7E);
const Color floorBase = rgb(0x5A6A70);
const Color floorDark = rgb(0x46545B);
const Color grout = rgb(0x2E383F);
const Color wallTop = rgb(0x3E4258);
const Color wallLight = rgb(0x767CA0);
const Color wallDark = rgb(0x1D1F2E);
const Color wallFace = rgb(0x2B2D40);
const Color amber = rgb(0xF2A93B);
const Color amberLight = rgb(0xFFD88A);
const Color teal = rgb(0x3FD6C6);
const Color ember = rgb(0xE4572E);
const Color moss = rgb(0x5F7D3A);
const Color mossLight = rgb(0x8FAE4E);
const Color navy = rgb(0x1A2136);
const Color navyLight = rgb(0x2E3C62);
const Color night = rgb(0x0C0F1A);
const Color paper = rgb(0xF3EEDF);
}
