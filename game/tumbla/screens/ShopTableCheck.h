#pragma once

#include "engine/content/ContentError.h"

// A content rule of `tumbla check-content`: the shop's table (the skins of Config/GameConfig)
// must hold one entry per skin, TOTAL_SKIN, and every skin id must have its dot picture
// "Img/" + id, which the shop and the reward screen show.
engine::ContentErrors CheckShopTable();
