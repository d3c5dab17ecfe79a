#pragma once
#include "core/seam.h"

#include <QDateTime>
#include <QString>

#include <memory>

namespace vx {

// The outside SMS provider of SMSSERVERTIP "POSTAGUVERCINI": every exchange is Start, one or
// more requests, End, then ErrorOccurred. Its only back end is a component this platform
// cannot create, so nothing is installed by default and the forms say so.
class SmsSaglayici {
public:
    virtual ~SmsSaglayici() = default;
    virtual void Start(const QString& Kullanici, const QString& Sifre) = 0;
    // An invalid time sends now.
    virtual void SMSInsert(const QString& Numara, const QString& Metin, const QDateTime& Zaman) = 0;
    virtual void CreditBalance() = 0;
    virtual void IdentityCheck() = 0;
    virtual void End() = 0;
    virtual int ErrorOccurred() = 0;
    virtual QString ErrorString(int Kod) = 0;
    virtual QString ResultOfInsert(int Index) = 0;
    virtual double ResultOfBalance() = 0;
    virtual QString ResultOfIdentity() = 0;
};

// Creates the provider; none when it cannot be created.
Seam<std::unique_ptr<SmsSaglayici>()>& smsSaglayiciSeam();

} // namespace vx
