#pragma once

// Registers the Tumbla screens' components with the content registry. Safe to call more than once.
void RegisterScreensTypes();
