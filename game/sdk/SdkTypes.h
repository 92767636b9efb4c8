#pragma once

namespace QuorvexSDK {

// Registers the layer's components, its enum and the remote-configuration asset with the content
// registry. Safe to call more than once.
void RegisterSdkTypes();

// Forgets every class-wide state of the layer (singletons, flags, notifications, hooks), so a
// fresh runtime starts clean; tests call it between cases.
void ResetSdkState();

// Fills the slots through which mediation and the start-up decision reach the ad network's own
// formats: the app-open advertisement and the collapsible banner (created on first use).
void ConnectAdNetwork();

} // namespace QuorvexSDK
