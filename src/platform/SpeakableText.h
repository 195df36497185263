#pragma once
// A text as the game's voice can say it. The voice reads plain English in ASCII and drops every
// other character, so accented letters would go unheard ("CRÈME" comes out as "C R ME", a lone
// "É." as silence). Each letter becomes the plain letter or letters it is said as: the accented
// letters of the game fold to their base letters as the guess test folds them (É to E), letters
// made of two say both (Æ to AE, Œ to OE, ß to SS, ﬁ to FI; one by one when the letter stands
// alone, as a spelled letter does), and other accented letters lose their accents (Š to S,
// Ø to O). Typographic quotes, dashes and spaces become their plain forms;
// what has no plain form (letters of other alphabets) becomes a blank, and marks that only add an
// accent to the letter before them go. Case is kept; ASCII passes unchanged.

#include <QByteArray>
#include <QStringView>

QByteArray speakableText(QStringView text);
