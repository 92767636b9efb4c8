#pragma once

namespace QuorvexSDK {

// Registers the layer's components, its enum and the remote-configuration asset with the content
// registry. Safe to call more than once.
void RegisterSdkTypes();

// Forgets every class-wide state of the layer (singletons, flags, notifications, hooks), so a
// fresh runtime starts clean; tests call it between cases.
void ResetSdkState();

} // namespace QuorvexSDK
