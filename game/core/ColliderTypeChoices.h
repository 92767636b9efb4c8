#pragma once

// Which 2D collider a drawing keeps while it is drawn and after.
enum class ColliderTypeChoices { Polygon_Collider = 0, Edge_Collider = 1 };
