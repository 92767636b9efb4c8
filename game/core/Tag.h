#pragma once

// The tags level objects carry, as both modes compare them. The Tumbla levels use their own
// capitalised tags ("Dot", "Enemy", "Alliance", ...), written where they are read.
struct Tag
{
    static constexpr const char* PLAYER = "player";
    static constexpr const char* WALL = "Wall";
    static constexpr const char* ENEMY = "enemy";
    static constexpr const char* COIN = "coin";
    static constexpr const char* DRAWING_OBJECT = "drawingobject";
    static constexpr const char* SHIELD = "shield";
    static constexpr const char* THIEF = "thief";
    static constexpr const char* CAN_DRAW = "candraw";
    static constexpr const char* BEE = "bee";
    static constexpr const char* PET = "pet";
    static constexpr const char* ICE = "ice";
    static constexpr const char* WATER = "water";
    static constexpr const char* MOUSE_DRAW = "mousedraw";
    static constexpr const char* THORN = "thorn";
    static constexpr const char* BOMB = "bomb";
    static constexpr const char* SPIDER = "spider";
};
