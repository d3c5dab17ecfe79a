#pragma once
#include "core/seam.h"

#include <QString>
#include <QStringList>

class QWidget;

namespace vx {

// Open routines of form units that code must call without linking against their subsystem
// (core opening the account card). The owning subsystem installs its routine in its
// register…Forms(); while none is installed a call does nothing.

// The account card: card kind, query dialog first, open mode (1 = on a new record),
// kind filter, fixed filter, list hidden, preset code, parent code, owner form.
using Carikart2AcFn = void(const QString& KartTipi, bool SorguModu, int YeniKayitModu, bool CKPFiltre,
                           const QString& SabitFiltre, bool ListeGizle, const QString& Kod, const QString& UstKod,
                           QWidget* Sahip);
Seam<Carikart2AcFn>& carikart2AcSeam();

class Field;

// The mail composer: recipient codes, names and addresses (parallel), sender account, subject,
// card type, body, activity code, body field (or none), TEKLIFNO, PAZPRJMNO, SIPNO, calling form,
// HTML body file, file to attach, send at once. Answers the composer form on the program's own
// route, none otherwise.
using MailsendAcFn = QWidget*(const QStringList& Kodlar, const QStringList& Adlar, const QStringList& Adresler,
                              const QString& GonderenHesap, const QString& Konu, const QString& KartTipi,
                              const QString& Govde, const QString& AktiviteKodu, Field* GovdeAlani, double TEKLIFNO,
                              double PAZPRJMNO, double SIPNO, QWidget* Sahip, const QString& HtmlDosya,
                              const QString& EkDosya, bool HemenGonder);
Seam<MailsendAcFn>& mailsendAcSeam();

} // namespace vx
