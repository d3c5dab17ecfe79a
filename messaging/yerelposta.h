#pragma once
#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

#include <memory>

namespace vmime::net {
class folder;
class store;
} // namespace vmime::net

namespace vx {

struct MailSunucu;

// The local mail store that stands in for the mail program's folders: Maildir folders
// under the user's data folder ($VX5_HOME/Mail, else <data>/Vorta/Mail), read and written
// through the mail library's Maildir service. Messages are known by their id in a folder.
class YerelPosta {
public:
    enum class Tur { Gelen, Giden, Gonderilen, Taslak, Silinen };
    struct Klasor {
        QString ad; // the folder's name on disk
        QString baslik;
        Tur tur;
    };
    struct Ozet {
        QString id, konu, kimden;
        QDateTime tarih;
        bool okundu = false;
    };

    static QString kokKlasoru();
    explicit YerelPosta(const QString& kok = kokKlasoru());
    ~YerelPosta();
    YerelPosta(const YerelPosta&) = delete;
    YerelPosta& operator=(const YerelPosta&) = delete;

    QStringList depolar() const;
    QList<Klasor> klasorler() const;
    static QString klasorAdi(Tur tur);

    QList<Ozet> icerik(Tur klasor);
    QByteArray ham(Tur klasor, const QString& id);
    bool okundu(Tur klasor, const QString& id);
    void okunduYap(Tur klasor, const QString& id, bool okundu);
    // The message in another folder; answers its new id.
    QString tasi(Tur klasor, const QString& id, Tur hedef);
    // Into "Silinmiş Öğeler"; from there (or kalici) for good.
    void sil(Tur klasor, const QString& id, bool kalici = false);
    QStringList ekler(Tur klasor, const QString& id);
    // The message as a raw message file (.eml).
    bool dosyayaKaydet(Tur klasor, const QString& id, const QString& dosya);
    // A new message in the folder; answers its id.
    QString ekle(Tur klasor, const QByteArray& raw, bool okundu = true);
    // The message replaced by a new version (same folder); answers the new id.
    QString degistir(Tur klasor, const QString& id, const QByteArray& raw);
    // Submit: the message goes into the outbox.
    QString gonder(Tur klasor, const QString& id);
    // Flush: every outbox message goes out over SMTP to all its recipients and moves to
    // the sent items; one that fails stays and its error is added. Answers the number sent.
    int bosalt(const MailSunucu& sunucu, QStringList* hatalar = nullptr);

private:
    std::shared_ptr<vmime::net::folder> klasor(Tur tur);
    size_t numara(vmime::net::folder& f, const QString& id);
    QString m_kok;
    std::shared_ptr<vmime::net::store> m_store;
};

} // namespace vx
