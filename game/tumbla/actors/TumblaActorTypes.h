#pragma once

// Registers the Tumbla level actors (EnemyView, AllianceView, CheckEnemyFail, CameraShake,
// CrashEffect) and their authored fields with the type registry, so level templates can
// name them. Calling it again changes nothing.
void RegisterTumblaActorTypes();
