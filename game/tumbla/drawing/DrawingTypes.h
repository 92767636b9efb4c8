#pragma once

// Registers the Tumbla drawing manager, its companions and its enums with the content
// registry, so scenes and templates can author them. Safe to call more than once.
void RegisterDrawingTypes();
