/*
 * Builds a Game bound by reference to the platform and the window it repaints through, so both
 * must outlive it.
 */
#include "game/Game.h"

Game::Game(Platform &platform, WindowPort &window) : m_platform(platform), m_window(window) {}
