#pragma once

// Registers the core services' components, records and enums with the content registry, so
// scenes, templates and the configuration asset can name them. Safe to call more than once.
void RegisterGameCoreTypes();
