#pragma once

#include "engine/content/ContentError.h"

#include <string>

// A content rule of `tumbla check-content`: the shop's table (the skins of Config/GameConfig)
// must hold one entry per skin, TOTAL_SKIN, and every skin id must have its dot picture
// "Img/" + id, which the shop and the reward screen show. It reads through Resources, whose
// root check-content has set to `contentDir`.
engine::ContentErrors CheckShopTable(const std::string& contentDir);
