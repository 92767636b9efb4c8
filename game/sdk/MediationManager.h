#pragma once

// The advertisement mediation. Until the mediation SDK layer exists it shows nothing: each
// request is logged and traced so runs show where the game asks for an advertisement.
class MediationManager
{
public:
    // Shows (true) or hides the banner; traced as "ad_banner" {show}.
    static void ShowBanner(bool isEnable);
};
