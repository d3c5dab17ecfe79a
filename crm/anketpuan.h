#pragma once
// anketSecenekleri and the question maximum anketSoruMaksimum are shared with the survey
// statistics.
#include "fieldteams/surveyscore.h"

#include <QString>
#include <QStringList>

#include <vector>

namespace vx {

// One answer checked against the options of its question.
struct AnketCevap {
    bool gecerli = false; // false: "Puanlamaya hatalı bilgi girdiniz"
    QString metin;        // the option as stored (or empty)
    double puan = 0;
};

// An empty answer scores 0; a number n (1..options) is the n-th option; otherwise the option
// equal to the answer with letters a-z compared without case. The score is the element of
// the score list at the option's position, its last element past its end, 0 when empty.
AnketCevap anketCevapPuanla(const QString& cevap, const QString& secenekler, const QString& puanlar);

// A typed number n (1..options) turned into the n-th option; anything else as typed.
QString anketSecenekNumarasi(const QString& cevap, const QString& secenekler);

// One answer line for the totals.
struct AnketSatiri {
    QString acikM;
    double puanM = 0;
    double puanS = 0;
    QString puanListesi; // XPUAN
};

struct AnketToplam {
    double puanTopM = 0;
    double puanTopS = 0;
    int maksimum = 0;
    double yuzde = 0; // PUANYUZDEM, two decimals
};

// PUANTOPM, PUANTOPS and the percentage over the lines whose ACIKM is answered.
AnketToplam anketToplamlari(const std::vector<AnketSatiri>& satirlar);

// The texts of the blank form's five option columns of one question: the options in turn,
// at most five, blanks skipped at the end.
QStringList anketFormuSiklari(const QString& secenekler);

} // namespace vx
