// A level description of one area of pinned pieces, for posed scenes (the moments tool) and for
// tests that play on the shipped game: columns 5..9 of rows 3..6, every cell pinned by PutFish.
// Every cell shows piece 1 in the second colour, except a piece 1 of the first colour at (6, 4)
// beside Suns of the first colour showing pieces 2 and 3 at (7, r) and (8, r) for the first
// `sunRows` rows r from 4 on. Moving (6, 4) into (7, 4) completes the Suns together. New fishkas
// come in the second colour. `extra` goes inside the mode element (probabilities, the Pharaoh's
// rates).
#pragma once

#include <string>

std::string PinnedLevel(int goal, const std::string& extra = "", int sunRows = 1);
