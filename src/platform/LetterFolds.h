#pragma once
// The letter A to Z each letter of the game counts as: the one folding the guess test, the word
// display and the speech share.

// The capital A to Z that c counts as: A to Z themselves, a to z raised, each accented or special
// letter of the game folded to its base letter (É to E, Æ to A, ß to S, ﬁ to F); 0 for anything
// else.
char baseLetterOf(char32_t c);
