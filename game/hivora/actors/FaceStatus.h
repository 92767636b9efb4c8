#pragma once

// What a pet's face shows: idle until hit; hit by a bee, worried by anything else that hurts.
enum class FaceStatus { idle = 0, worried = 1, hit = 2 };
