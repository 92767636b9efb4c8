#pragma once

// What the event dispatcher carries. Only StartDraw is posted: both drawing managers post it
// when a stroke begins.
enum class EventID { None = 0, OnDrawComplete = 1, FreezePlayer = 2, StartDraw = 3 };

// The enumerator's own name ("StartDraw"), or its number for a value outside the list.
const char* EventIDName(EventID id);
