#pragma once

// Registers the Hivora mode's components with the type registry (content names them).
void RegisterHivoraTypes();
