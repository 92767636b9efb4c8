#pragma once

// Registers the Hivora screen flow's components (navigation, level lists, result panel,
// popups, button animations) with the type registry.
void RegisterNavigationTypes();
