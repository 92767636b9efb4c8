#pragma once

// Registers the machinery components (bombs, doors, elevators, wheels, gears, fans, ice,
// teleporters) with the type registry, and the level checks that content check runs on them.
void RegisterMachineryTypes();
