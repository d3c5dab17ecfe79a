#pragma once
// Bands and objects of report designs made in a test.
#include "core/raporyazdir.h"

namespace vx::testing {

inline RaporBant band(const QString& name, const QString& kind, int h, const QString& data = QString())
{
    RaporBant b;
    b.Ad = name;
    b.Tur = kind;
    b.H = h;
    b.Veri = data;
    return b;
}

inline RaporNesne text(const QString& band, const QString& metin, int x, int w = 300)
{
    RaporNesne n;
    n.Ad = band + QString::number(x);
    n.Bant = band;
    n.Metin = metin;
    n.X = x;
    n.W = w;
    n.H = 18;
    return n;
}

// A field of a dataset (frxDBDataset1 unless named).
inline RaporNesne field(const QString& band, const QString& alan, int x, int w = 150,
                        const QString& data = QStringLiteral("frxDBDataset1"))
{
    RaporNesne n = text(band, QString(), x, w);
    n.Veri = data;
    n.Alan = alan;
    return n;
}

} // namespace vx::testing
