#pragma once

// Registers the Tumbla level flow's components (GameManager, LevelInfo, DotView, CheckEnd,
// NoCheckVelocity, the machinery the flow reads) and the level actors, with their authored
// fields and enums, so scenes and level templates can name them. Safe to call more than once.
void RegisterTumblaTypes();
