#pragma once
#include <QString>

namespace vx {

// The field teams' mobile service, declared only: its client interface and result types are
// registered (core/serviceregistry.h) and nothing obtains it or sends a request. Its
// operations carry SQL texts, table and field names and a where text from the remote side,
// so it must never be implemented nor exposed by this program; the dispatch board's mobile
// entries stay hidden.

using NetSelectResult = QString;
using NetSelectIsListeResult = QString;
using NetCommandResult = QString;
using NetCommandYonlDurumResult = QString;
using NetCommandKayitEkleResult = QString;

class VortaMobileServiceSoap {
public:
    virtual ~VortaMobileServiceSoap() = default;
    virtual NetSelectResult NetSelect(const QString& cCryptoUserName, const QString& cCryptoPassword,
                                      const QString& cCryptoFields, const QString& cCryptoWhere,
                                      const QString& cCryptoOrder) = 0;
    virtual NetSelectIsListeResult NetSelectIsListe(const QString& cCryptoUserName, const QString& cCryptoPassword) = 0;
    virtual NetCommandResult NetCommand(const QString& cCryptoUserName, const QString& cCryptoPassword,
                                        const QString& cCryptoSQL) = 0;
    virtual NetCommandYonlDurumResult NetCommandYonlDurum(const QString& cCryptoUserName, const QString& cCryptoPassword,
                                                          const QString& cCryptoAfis, const QString& cCryptoNetice,
                                                          const QString& cCryptoDurum) = 0;
    virtual NetCommandKayitEkleResult NetCommandKayitEkle(const QString& cCryptoUserName, const QString& cCryptoPassword,
                                                          const QString& cCryptoTblName, const QString& cCryptoFields,
                                                          const QString& cCryptoValues, const QString& cCryptoWhere) = 0;
};

// Registers VortaMobileServiceSoap in "urn:VortaMobile"; called at start-up, again replaces it.
void registerVortaMobileService();

} // namespace vx
