#pragma once

// The collapsible banner. Until the ad network layer exists it only logs each reload.
class CollapsibleBanner
{
public:
    static CollapsibleBanner* Instance();
    void ReloadBanner(bool isBig);
};
