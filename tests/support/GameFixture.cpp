#include "support/GameFixture.h"

namespace {
QString familyName(const char *family, std::size_t k)
{
    return k == 0 ? QString::fromLatin1(family) : QStringLiteral("%1%2").arg(QLatin1String(family)).arg(k + 1);
}
} // namespace

GameFixture::GameFixture()
{
    game.theglobrand = &platform;
    game.SpecialChars = specialCharsTable();
    game.SpecialUppers = specialUppersTable();
}

void GameFixture::fillSoundTables()
{
    const auto fill = [this](auto &table, const char *family) {
        for (std::size_t k = 0; k < table.size(); ++k) {
            m_sounds.push_back(std::make_unique<assets::Sound>(familyName(family, k), QString()));
            table[k] = m_sounds.back().get();
        }
    };
    fill(game.WinGameSounds, "wingame");
    fill(game.LoseGameSounds, "losegame");
    fill(game.GotLetterSounds, "gotletter");
    fill(game.MissLetterSounds, "missletter");
}
