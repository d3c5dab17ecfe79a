#pragma once
#include <QString>
#include <QVariant>

namespace vx {

class Database;

// System parameter from PARL by code (letter case ignored); empty when missing. Read
// fresh on every call, so a change takes effect at its next use.
void u4ParamOku(const QString& ParKod, QVariant& Value);
QString u4ParamOku(const QString& ParKod);

// While one lives, each parameter is read once and kept: for a run that adds many lines at once.
// Nested scopes share the outermost one's values; outside any scope reads are fresh again.
class ParametreKapsami {
public:
    ParametreKapsami();
    ~ParametreKapsami();
    ParametreKapsami(const ParametreKapsami&) = delete;
    ParametreKapsami& operator=(const ParametreKapsami&) = delete;

private:
    bool m_sahip;
};

// Per-user parameters in PARL2, for the session's user.
void u4KulParamOku(const QString& ParGrp, const QString& ParKod, QVariant& Value);
QString u4KulParamOku(const QString& ParGrp, const QString& ParKod);
void u4KulParamYaz(const QString& ParGrp, const QString& ParKod, const QString& ParData);
// A blank code deletes the user's whole group.
void u4KulParamSil(const QString& ParGrp, const QString& ParKod);

// Personnel code (PERS.PKODU) of the session's user; empty when he has none.
void u4PersKodu(QString& Sonuc);

} // namespace vx
