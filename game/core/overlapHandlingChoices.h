#pragma once

// What the drawing does when the pointer meets other colliders:
//   Follow_The_Edge      the pointer turns solid and slides along them;
//   Cut_After_Collision  once the pointer is over a collider of the layer mask, later samples
//                        still extend the visible track but no longer the collider;
//   None                 the pointer passes through.
enum class overlapHandlingChoices { Follow_The_Edge = 0, Cut_After_Collision = 1, None = 2 };
