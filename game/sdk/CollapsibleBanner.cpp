#include "game/sdk/CollapsibleBanner.h"

#include "engine/services/Log.h"

CollapsibleBanner* CollapsibleBanner::Instance()
{
    static CollapsibleBanner banner;
    return &banner;
}

void CollapsibleBanner::ReloadBanner(bool isBig)
{
    engine::Debug::Logf("CollapsibleBanner: reload ({})", isBig ? "big" : "small");
}
