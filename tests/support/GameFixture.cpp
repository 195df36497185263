#include "support/GameFixture.h"

#include "assets/Assets.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace {
QString familyName(const char *family, std::size_t k)
{
    return k == 0 ? QString::fromLatin1(family) : QStringLiteral("%1%2").arg(QLatin1String(family)).arg(k + 1);
}
} // namespace

QString GameFixture::stubResources()
{
    static QTemporaryDir dir;
    static bool filled = false;
    if (!filled) {
        filled = true;
        // A RIFF/WAVE header of 16-bit mono PCM with no samples.
        QByteArray wav("RIFF");
        const auto le32 = [](QByteArray &b, quint32 v) { for (int i = 0; i < 4; ++i) b.append(char((v >> (8 * i)) & 0xFF)); };
        const auto le16 = [](QByteArray &b, quint16 v) { b.append(char(v & 0xFF)); b.append(char(v >> 8)); };
        le32(wav, 36);
        wav.append("WAVEfmt ");
        le32(wav, 16); le16(wav, 1); le16(wav, 1); le32(wav, 22050); le32(wav, 44100); le16(wav, 2); le16(wav, 16);
        wav.append("data");
        le32(wav, 0);
#define QG_STUB_SOUND(name)                                                    \
        {                                                                      \
            QFile f(QDir(dir.path()).filePath(QStringLiteral(#name ".wav")));   \
            if (f.open(QIODevice::WriteOnly)) f.write(wav);                    \
        }
        QG_SOUNDS(QG_STUB_SOUND)
#undef QG_STUB_SOUND
    }
    return dir.path();
}

GameFixture::GameFixture()
{
    platform.resources = stubResources();
    assets::setFolders(&platform);
    game.theglobrand = &platform;
    game.SpecialChars = specialCharsTable();
    game.SpecialUppers = specialUppersTable();
}

GameFixture::~GameFixture() { assets::setFolders(nullptr); }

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

void GameFixture::startGame(const QString &word, int maxGuesses)
{
    for (int i = 0; i < 25; ++i) {
        game.defgoodones[std::size_t(i)] = QStringLiteral("win %1").arg(i);
        game.defbadones[std::size_t(i)] = QStringLiteral("lose %1").arg(i);
    }
    if (game.NumBuiltinCategories == 0)
        game.fillBuiltInCatalogue();
    if (!game.MissLetterSounds[0])
        fillSoundTables();
    game.inittheprefs();
    game.ps.maxguesses = maxGuesses;
    game.theword = toCapitals(word);
    game.wordlength = game.theword.size();
    game.parsewords();
    game.letters.fill(0);
    game.guesstogo = maxGuesses;
    game.ClickToContinueFlag = false;
    log.clear();
}
