#pragma once

#include "HivoraLayout.h"

#include <vector>

namespace solver {

// The shelters a player draws first, read from the level: domes (arcs over a pet reaching
// down to its feet), rings around a pet, cups (a roof with two legs), roofs, one dome or cup
// over every pet at once, bars across the line from each hive to each pet, bars across the
// line from each bomb to each pet and, for a bomb to one side, walls on a foot between them. Only strokes within the
// level's ink are kept; the same layout always gives the same list.
std::vector<Candidate> HivoraFamilies(const HivoraLayout& layout, const StrokeRules& rules);

// Short strokes far from every pet and hive: strokes within ink that shield nothing.
std::vector<Candidate> HivoraMisses(const HivoraLayout& layout, const StrokeRules& rules);

} // namespace solver
