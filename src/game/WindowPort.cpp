/*
 * Maps each of the twelve board areas to the name of its enumerator, as a fixed C string.
 */
#include "game/WindowPort.h"

const char *areaName(Area area)
{
    switch (area) {
    case Area::LetterArea: return "LetterArea";
    case Area::WordArea: return "WordArea";
    case Area::WordUpDownArea: return "WordUpDownArea";
    case Area::LetterUpDownArea: return "LetterUpDownArea";
    case Area::FaceArea: return "FaceArea";
    case Area::ScoreArea: return "ScoreArea";
    case Area::TimerArea: return "TimerArea";
    case Area::GuessArea: return "GuessArea";
    case Area::HangArea: return "HangArea";
    case Area::CatPictArea: return "CatPictArea";
    case Area::InfoTextArea: return "InfoTextArea";
    case Area::MessageArea: return "MessageArea";
    }
    // Reached only by a value outside the twelve enumerators, such as one cast from an integer.
    return "?";
}
