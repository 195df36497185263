#pragma once
// The Speech menu's speaking commands. Each stops the guess timer first and then says its
// sentence through SpeakIt, so with sound effects off nothing is heard; none of them asks
// anything or changes the game.

class Game;

class SpeechCommands {
public:
    explicit SpeechCommands(Game &game) : m_game(game) {}

    // "<guesses left> guesses remaining."
    void speakRemainingGuesses();
    void speakCurrentCategory();
    void speakGameState();
    // "Games: …, Wins: …, Losses: …, Winning Streak: …" (a losing streak as "minus n").
    void speakCurrentStatistics();
    // "Total Games: …, Total Wins: …, Total Losses: …, Program Starts: …"
    void speakCumulativeStatistics();
    // The shape of the puzzle: the number of words, then each word's length and, once a letter
    // of the puzzle shows, its letters with "blank" for the hidden ones.
    void speakLettersAndWords();
    // The information text as it stands.
    void speakInformationArea();
    // The hint when one is offered now, else the game's "no hint" text.
    void speakHint();

private:
    Game &m_game;
};
