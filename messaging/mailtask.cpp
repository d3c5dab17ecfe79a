/*
 * Sends the queued mail of a user's accounts and receives their new mail, with a window that shows
 * one grid row per account and direction. mailtaskAc opens the window and calls mastershow, which
 * fills the grid, runs the sending rows at once on the shared connection, then starts MailAlmaIsi
 * to receive on a thread and connection of its own; isBitti closes the run. The tasks know nothing
 * of the window: they report through the callbacks of a MailGorevDurumu, which write directly or
 * are queued to the UI thread. Status "E" in a row stays to the end, and m_durdur asks both sides
 * to stop.
 */
#include "messaging/mailtask.h"

#include "core/db/query.h"
#include "core/db/transaction.h"
#include "core/dmderi.h"
#include "core/params.h"
#include "core/session.h"
#include "core/u4dosya.h"
#include "core/u4log.h"
#include "core/u4numara.h"
#include "framework/guarded.h"
#include "framework/listcolour.h"
#include "framework/menu.h"
#include "messaging/mailhesap.h"
#include "messaging/smtpgonder.h"

#include <QCloseEvent>
#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QMdiSubWindow>
#include <QPainter>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QRegularExpression>
#include <QStyledItemDelegate>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

#include <vmime/exception.hpp>

namespace vx {

// A static inside the function gives every caller the same seam, built at the first call.
// mastershow calls it to get the MailMerkezi callbacks and tests each one before use.
Seam<MailMerkezi()>& mailCenterAcSeam()
{
    static Seam<MailMerkezi()> s("MailCenterAc");
    return s;
}

// Writes one GORUSMELER row for a mail and answers its number, or 0 when nothing is to be written:
// the MAILAKTIVITE parameter is not "E", or the activity or the card code is blank.
double mailAktiviteKaydetBag(Database& db, const QString& KODU, const QString& AKTIVITE, const QString& SUBJECT,
                             const QString& Adres, const QString& Govde, double TEKLIFNO, double PAZPRJMNO,
                             double MAILID, double SIPNO)
{
    if (u4ParamOku(QStringLiteral("MAILAKTIVITE")) != QLatin1String("E") || AKTIVITE.trimmed().isEmpty() ||
        KODU.trimmed().isEmpty())
        return 0;
    QString pers;
    u4PersKodu(pers);
    // The cut applies to the whole text, so the subject and the address take room from the body.
    // With the subject "Teklif" and an address of 20 characters the fixed parts and these come to
    // 47, which leaves 208 for the body.
    const QString aciklama = (QStringLiteral("Konu: ") + SUBJECT + QStringLiteral(" (") + Adres + QStringLiteral(")") +
                              QStringLiteral("\r\n") + QStringLiteral("Açıklama: ") + Govde)
                                 .left(255);
    // The number, the row and its log entry belong together. mailGonderHesap calls this with a
    // transaction already open on the same connection, so this one is then nested.
    Transaction t(db);
    const double no = u4NumaraAlBag(QStringLiteral("GORUSNO"), QStringLiteral("GORUSMELER"), QStringLiteral("GORUSNO"), db);
    db.exec(QStringLiteral("INSERT INTO GORUSMELER (GORUSNO, KODU, ISLAH, TARIH, AKTIVITE, HANGI_YOLLA, GORUSEN, "
                           "ACIKLAMA, TEKLIFNO, SIPNO, PAZPRJMNO, MAILID) VALUES (:GORUSNO, :KODU, :ISLAH, :TARIH, "
                           ":AKTIVITE, :HANGI_YOLLA, :GORUSEN, :ACIKLAMA, :TEKLIFNO, :SIPNO, :PAZPRJMNO, :MAILID)"),
            {{QStringLiteral("GORUSNO"), no},
             {QStringLiteral("KODU"), KODU.trimmed().left(20)},
             {QStringLiteral("ISLAH"), u4ParamOku(QStringLiteral("AKTMAILKOD")).left(1)},
             {QStringLiteral("TARIH"), session().OturumTarihi},
             {QStringLiteral("AKTIVITE"), AKTIVITE.trimmed().left(15)},
             {QStringLiteral("HANGI_YOLLA"), u4ParamOku(QStringLiteral("IRTMAILKOD")).left(15)},
             {QStringLiteral("GORUSEN"), pers.left(15)},
             {QStringLiteral("ACIKLAMA"), aciklama},
             {QStringLiteral("TEKLIFNO"), TEKLIFNO},
             {QStringLiteral("SIPNO"), SIPNO},
             {QStringLiteral("PAZPRJMNO"), PAZPRJMNO},
             {QStringLiteral("MAILID"), MAILID}});
    // Format 'f' without decimals writes number 1234567 as it stands; the default format for a
    // double would give 1.23457e+06 and the log key would no longer match the row.
    u4LogKaydetBag(QStringLiteral("GORUSMELER"), QStringLiteral("GORUSNO='%1'").arg(no, 0, 'f', 0), QString(),
                   QStringLiteral("I"), 0, false, db);
    t.commit();
    return no;
}

double MailAktiviteKaydet(const QString& KODU, const QString& AKTIVITE, const QString& SUBJECT, const QString& Adres,
                          const QString& Govde, double TEKLIFNO, double PAZPRJMNO, double MAILID, double SIPNO)
{
    // The same on the application's shared connection, for callers that hold no Database.
    return mailAktiviteKaydetBag(dbDeri().connection(), KODU, AKTIVITE, SUBJECT, Adres, Govde, TEKLIFNO, PAZPRJMNO,
                                 MAILID, SIPNO);
}

// Finds the card code that belongs to a mail address, or an empty text. KART is asked before
// KARTYETKILI, and in each table the address as stored before the comparison without blanks.
QString AdresKodu(Database& db, const QString& Adres)
{
    const QString a = Adres.trimmed();
    if (a.isEmpty()) return QString();
    const Params p{{QStringLiteral("A"), a}};
    // The address as stored seeks by the index (the collation ignores letter case); the
    // comparison without blanks follows, letter for letter but for the ASCII case.
    const auto blanksOut = [&db](const char* column) {
        return QStringLiteral("LOWER(REPLACE(%1, ' ', '')) = LOWER(:A)").arg(db.dialect().exactText(QLatin1String(column)));
    };
    // The order decides which code wins: a match in KART, even one found without blanks, comes
    // before an exact one in KARTYETKILI. When several rows share an address, the ORDER BY with
    // LIMIT 1 takes the lowest code, so the answer does not vary between calls.
    const QString sorgular[] = {
        QStringLiteral("SELECT KODU FROM KART WHERE EMAIL = :A OR EMAIL2 = :A ORDER BY KODU LIMIT 1"),
        QStringLiteral("SELECT KODU FROM KART WHERE %1 OR %2 ORDER BY KODU LIMIT 1").arg(blanksOut("EMAIL"), blanksOut("EMAIL2")),
        QStringLiteral("SELECT KARTKODU FROM KARTYETKILI WHERE EMAIL = :A OR EMAIL2 = :A ORDER BY KARTKODU LIMIT 1"),
        QStringLiteral("SELECT KARTKODU FROM KARTYETKILI WHERE %1 OR %2 ORDER BY KARTKODU LIMIT 1")
            .arg(blanksOut("EMAIL"), blanksOut("EMAIL2"))};
    for (const QString& sql : sorgular) {
        const QVariant v = db.scalar(sql, p);
        // No row and a NULL code both mean that the next query gets its turn.
        if (v.isValid() && !v.isNull()) return v.toString();
    }
    return QString();
}

// Sets SENDMAIL on the SISKONTM rows that a stored condition text names. The text is taken apart
// into NAME = value terms and built anew with bound values; a term of another form, or a column
// not listed in YSAHA, raises an error before anything is updated.
void sisKontmIsaretle(Database& db, const QString& XWHERE)
{
    // Group 1 is the column, group 2 the inside of a quoted text where '' stands for one quote,
    // group 3 a number such as -12 or 3.50. The anchors make the term fill the whole piece, so
    // nothing can trail behind the value.
    static const QRegularExpression term(
        QStringLiteral("^\\s*([A-Za-z_][A-Za-z0-9_]*)\\s*=\\s*(?:'((?:[^']|'')*)'|(-?[0-9]+(?:\\.[0-9]+)?))\\s*$"));
    QStringList alanlar;
    {
        // The known columns are upper-cased, as is the name from the term, so letter case in the
        // condition does not matter.
        Query q(db, QStringLiteral("SELECT SADI FROM YSAHA WHERE DOSYA = 'SISKONTM'"));
        q.exec();
        while (q.next()) alanlar << q.value(0).toString().trimmed().toUpper();
    }
    QStringList kosul;
    Params p;
    // With both columns known, "SIRA = 5 AND ADI = 'A''B'" becomes SIRA = :P0 AND ADI = :P1 with
    // the values 5 and A'B. An empty condition still gives one empty piece, which fails the match,
    // so the UPDATE does not run without a WHERE term.
    const QStringList parcalar = XWHERE.split(QRegularExpression(QStringLiteral("\\s+AND\\s+"),
                                                                 QRegularExpression::CaseInsensitiveOption));
    for (const QString& s : parcalar) {
        const auto m = term.match(s);
        const QString alan = m.captured(1).toUpper();
        if (!m.hasMatch() || !alanlar.contains(alan))
            throw std::runtime_error(QStringLiteral("Geçersiz kayıt şartı: %1").arg(XWHERE).toStdString());
        // Parameters are named by position and not by column, so a column that occurs twice gets
        // two separate values.
        const QString ad = QStringLiteral("P%1").arg(p.size());
        kosul << db.dialect().quoteIdent(alan) + QStringLiteral(" = :") + ad;
        // The start position tells the two kinds of value apart, because '' is a valid quoted text
        // whose capture is empty. Testing for an empty capture would turn it into the number 0.
        p.emplace_back(ad, m.capturedStart(2) >= 0 ? QVariant(m.captured(2).replace(QStringLiteral("''"), QStringLiteral("'")))
                                                    : QVariant(m.captured(3).toDouble()));
    }
    db.exec(QStringLiteral("UPDATE SISKONTM SET SENDMAIL = 'E' WHERE ") + kosul.join(QStringLiteral(" AND ")), p);
}

// Turns a failure into the text the user sees, by the kind mailHataTuru finds. A refused
// connection and a timeout share one text; a kind without a case here shows the exception's own
// message.
QString mailBaglantiHatasi(const std::exception& e)
{
    switch (mailHataTuru(e)) {
    case MailHataTuru::Baglanti:
    case MailHataTuru::ZamanAsimi: return QStringLiteral("E-Posta sunucusuna bağlanılamıyor");
    case MailHataTuru::Giris: return QStringLiteral("Hatalı kullanıcı adı veya şifresi");
    case MailHataTuru::Sertifika: return QStringLiteral("E-Posta sunucusunun sertifikası doğrulanamadı");
    default: return QString::fromUtf8(e.what());
    }
}

namespace {

// A stored part's name as a file of the temp folder: no folders, never empty.
QString geciciAd(const QString& name, int sira)
{
    QString n = name;
    // Backslashes are turned first, so that one split handles both separators: "C:\a\b.pdf" gives
    // "b.pdf".
    n.replace(u'\\', u'/');
    n = n.section(u'/', -1).trimmed();
    // These names cannot be files of the folder; the third part of a mail would become "Ek3"
    // instead.
    if (n.isEmpty() || n == QLatin1String(".") || n == QLatin1String("..")) n = QStringLiteral("Ek%1").arg(sira);
    return n;
}

// Whether a mail can leave the outgoing folder: at least one recipient has had a copy and none is
// still waiting. The first condition keeps a mail without a usable address from being filed as
// sent.
bool mailTamam(Database& db, double mailId)
{
    const QString rest = QStringLiteral(" FROM MAILMSGRCPTN WHERE MAILID = :M AND RECIPIENTTYPE <> -1 "
                                        "AND TRIM(COALESCE(EMAILADDRESS, '')) <> ''");
    const Params p{{QStringLiteral("M"), mailId}};
    const int sent = db.scalar(QStringLiteral("SELECT COUNT(*)") + rest + QStringLiteral(" AND WASSEND = 'E'"), p).toInt();
    const int open =
        db.scalar(QStringLiteral("SELECT COUNT(*)") + rest + QStringLiteral(" AND COALESCE(WASSEND, 'H') <> 'E'"), p).toInt();
    return sent > 0 && open == 0;
}

} // namespace

// Sends an account's queued mail, one copy per recipient. For each mail it writes the parts to the
// temp folder, reads the recipients still waiting, sends and files each copy, then moves the mail
// on if mailTamam agrees. A failing recipient is reported and passed over; what fails outside that
// inner try, such as reading the account, ends the whole task in hesapGorevi.
void mailGonderHesap(Database& db, const QString& kullanici, const QString& hesap, MailGorevDurumu& d)
{
    // "R" makes the status column of the row draw a progress bar instead of a text.
    d.durum(QStringLiteral("R"));
    const MailHesap h = mailHesapOku(db, kullanici, hesap);
    QString temp = session().MailTempKlasoru;
    // Without a folder in the session, each user gets one of their own under the system's temp
    // folder.
    if (temp.isEmpty()) temp = QDir::temp().filePath(QStringLiteral("vx5mail-") + kullanici);
    QDir().mkpath(temp);
    int sayi = 0;
    for (double id : mailGidenKutusu(db, hesap)) {
        // Tested between mails only, so a mail once begun is tried for all its recipients. The
        // callback may be unset, hence the first half.
        if (d.durdur && d.durdur()) break;
        Query mq(db, QStringLiteral("SELECT FROMADDRESS, SUBJECT, PRIORITY, RECEIPTREQUEST, XTABLE, XWHERE, AKTIVITE, "
                                    "TEKLIFNO, PAZPRJMNO, SIPNO FROM MAILMESSAGE WHERE MAILID = :M"));
        mq.bind(QStringLiteral("M"), id);
        mq.exec();
        // A mail deleted since the list was read is passed over.
        if (!mq.next()) continue;
        const QString from = mq.text(QStringLiteral("FROMADDRESS")), konu = mq.text(QStringLiteral("SUBJECT"));
        const int oncelik = mq.value(QStringLiteral("PRIORITY")).toInt();
        const bool alindi = mq.text(QStringLiteral("RECEIPTREQUEST")) == QLatin1String("E");
        const QString xtable = mq.text(QStringLiteral("XTABLE")).trimmed(), xwhere = mq.text(QStringLiteral("XWHERE"));
        const QString aktivite = mq.text(QStringLiteral("AKTIVITE"));
        const double teklif = mq.value(QStringLiteral("TEKLIFNO")).toDouble(),
                     proje = mq.value(QStringLiteral("PAZPRJMNO")).toDouble(),
                     siparis = mq.value(QStringLiteral("SIPNO")).toDouble();

        u4KlasorTemizle(temp);
        QString duz, html;
        QStringList ekler;
        {
            // Parts come in file name order, which is also the order of the attachments in the
            // mail. The running number serves geciciAd when a part has no usable name.
            Query pq(db, QStringLiteral("SELECT CATEGORY, FILENAME, FILECONTENT FROM MAILMSGPART WHERE MAILID = :M "
                                        "ORDER BY FILENAME"));
            pq.bind(QStringLiteral("M"), id);
            pq.exec();
            int sira = 0;
            while (pq.next()) {
                const QByteArray icerik = pq.value(QStringLiteral("FILECONTENT")).toByteArray();
                const QString yol = QDir(temp).filePath(geciciAd(pq.text(QStringLiteral("FILENAME")), ++sira));
                QFile f(yol);
                if (f.open(QIODevice::WriteOnly | QIODevice::Truncate)) f.write(icerik);
                f.close();
                // The plain body travels as text, the HTML body and the attachments as file paths.
                // Inline pictures (9) fall to the default: they lie beside the HTML file but are
                // not listed as attachments.
                switch (pq.value(QStringLiteral("CATEGORY")).toInt()) {
                case MailParcaTuru::Metin: duz = QString::fromUtf8(icerik); break;
                case MailParcaTuru::Html: html = yol; break;
                case MailParcaTuru::Ek: ekler << yol; break;
                default: break;
                }
            }
        }
        // An HTML body takes the place of the plain one. As duz is also what the activity is filed
        // with, that entry then holds the subject and the address without a body.
        if (!html.isEmpty()) duz.clear();

        struct Alici {
            double id;
            int tip;
            QString adres, kodu;
        };
        // The recipients are read into a list and the query is closed before the first send, since
        // the loop below updates the very rows it reads.
        QList<Alici> alicilar;
        {
            // Recipients already marked "E" are left out, so a mail that failed halfway goes on
            // where it stopped. If the second of three failed, the next run sends to that one
            // alone.
            Query rq(db, QStringLiteral("SELECT RECIPIENTID, RECIPIENTTYPE, EMAILADDRESS, KODU FROM MAILMSGRCPTN "
                                        "WHERE MAILID = :M AND RECIPIENTTYPE <> -1 AND COALESCE(WASSEND, 'H') <> 'E' "
                                        "ORDER BY RECIPIENTID"));
            rq.bind(QStringLiteral("M"), id);
            rq.exec();
            while (rq.next()) {
                const QString a = rq.text(QStringLiteral("EMAILADDRESS")).trimmed();
                if (!a.isEmpty())
                    alicilar << Alici{rq.value(0).toDouble(), rq.value(1).toInt(), a, rq.text(QStringLiteral("KODU"))};
            }
        }
        for (const Alici& r : alicilar) {
            const QString kim = QStringLiteral(" (%1 , %2)").arg(r.adres, r.kodu);
            // Tells the handler below whether the copy had left when the error came, which decides
            // between the two texts.
            bool gitti = false;
            try {
                // The address goes into the one field its type names, To for 1, CC for 2, BCC for
                // 3, and the other two stay empty. So no copy shows the other recipients in its
                // address fields.
                const int n = smtpGonderGuvenli(h.smtp, from, r.tip == 1 ? r.adres : QString(),
                                                r.tip == 2 ? r.adres : QString(), r.tip == 3 ? r.adres : QString(),
                                                konu, duz, html, &ekler, oncelik, alindi);
                // A non-zero answer is a failure without an exception. The recipient keeps its
                // open mark and gets another try in the next run.
                if (n != 0) {
                    const QString m = QStringLiteral("Mail gönderilemedi. Hata No: %1").arg(n) + kim;
                    d.durum(QStringLiteral("E"));
                    d.mesaj(m);
                    d.hata(m);
                    continue;
                }
                gitti = true;
                // The recipient's mark is kept first, so a failed filing never sends the copy again.
                mailAliciGonderildi(db, r.id);
                // The SISKONTM mark and the activity are kept together or not at all. If they
                // fail, the recipient still counts as served and the error text says that only the
                // filing is missing.
                Transaction t(db);
                // A condition that sisKontmIsaretle cannot read throws here and lands in the
                // handler below, before the activity is written.
                if (xtable.compare(QLatin1String("SISKONTM"), Qt::CaseInsensitive) == 0) sisKontmIsaretle(db, xwhere);
                // The order the mail was written from keeps it among its activities.
                mailAktiviteKaydetBag(db, r.kodu, aktivite, konu, r.adres, duz, teklif, proje, id, siparis);
                t.commit();
                // Counts copies and not mails, so one mail to three recipients adds 3. A copy
                // whose filing failed has jumped past this line.
                ++sayi;
                d.mesaj(QStringLiteral("%1 adet e-posta gönderildi").arg(sayi));
            } catch (const std::exception& e) {
                const QString m = (gitti ? QStringLiteral("Mail gönderildi. Kayıt yapılamadı. ") : QStringLiteral("Hata: ")) +
                                  QString::fromUtf8(e.what()) + kim;
                d.durum(QStringLiteral("E"));
                d.mesaj(m);
                d.hata(m);
            }
        }
        // One recipient still open keeps the mail in the outgoing folder, where mailGidenKutusu
        // finds it again. Recipients served in earlier runs count as well, because the test reads
        // the table and not this run's list.
        if (mailTamam(db, id)) mailGonderildiYap(db, id);
        u4KlasorTemizle(temp);
    }
    // Written at the end even for 0 mails. It replaces an error text in the row, while the error
    // itself stays on the "Hatalar" tab.
    d.mesaj(QStringLiteral("%1 adet e-posta gönderildi").arg(sayi));
}

// ---- The window.

namespace {

// Declared ahead because MailAlmaIsi::run calls it before its body appears below.
void hesapGorevi(MailGorevDurumu& d, const std::function<void()>& gorev);

// The grid's columns, in the order in which mastershow lists a row's cells. The last two are
// hidden and carry the account and the direction, "A" for receiving and "G" for sending.
constexpr int kDurum = 0, kBaslik = 1, kYuzde = 2, kAciklama = 3, kHesap = 4, kTur = 5;

// Column 0 as an icon, column 2 as a status text or a bar; headers bold navy.
class GorevCizici : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter* p, const QStyleOptionViewItem& opt, const QModelIndex& ix) const override
    {
        // The cast holds because the constructor makes the grid the delegate's parent. The letter
        // comes from column 0 for every cell, since it also decides what column 2 shows.
        const auto* grid = static_cast<const QTableWidget*>(parent());
        const QString harf = grid->item(ix.row(), kDurum) ? grid->item(ix.row(), kDurum)->text() : QString();
        if (ix.column() == kDurum) {
            QStyleOptionViewItem o = opt;
            initStyleOption(&o, ix);
            // With the text emptied the style draws just the cell's background; otherwise the
            // status letter would show beneath the icon.
            o.text.clear();
            grid->style()->drawControl(QStyle::CE_ItemViewItem, &o, p, grid);
            const QIcon icon = durumSimgesi(grid, harf);
            if (!icon.isNull()) {
                const QRect r = QStyle::alignedRect(Qt::LeftToRight, Qt::AlignCenter, QSize(16, 16), opt.rect);
                icon.paint(p, r);
            }
            return;
        }
        if (ix.column() == kYuzde) {
            QStyleOptionViewItem o = opt;
            initStyleOption(&o, ix);
            o.text.clear();
            grid->style()->drawControl(QStyle::CE_ItemViewItem, &o, p, grid);
            if (harf == QLatin1String("R")) {
                // The bar fills its share of the width less 2 pixels on either side: at 50 percent
                // a cell 90 wide gets 86 * 50 / 100 = 43 pixels. A value of 0 or no number leaves
                // the cell empty.
                const int yuzde = ix.data().toString().toInt();
                if (yuzde > 0) {
                    const QRect in = opt.rect.adjusted(2, 2, -2, -2);
                    p->fillRect(QRect(in.left(), in.top(), (opt.rect.width() - 4) * yuzde / 100, in.height()),
                                QColor(0, 0, 128));
                }
                return;
            }
            static const QHash<QString, QString> metin{{QStringLiteral("W"), QStringLiteral("Bekliyor")},
                                                       {QStringLiteral("S"), QStringLiteral("Başlıyor")},
                                                       {QStringLiteral("E"), QStringLiteral("Hata oluştu")},
                                                       {QStringLiteral("F"), QStringLiteral("Tamamlandı")}};
            // A letter not in the table, such as that of the blank row, draws an empty text.
            p->drawText(opt.rect.adjusted(3, 0, -3, 0), Qt::AlignVCenter | Qt::AlignLeft, metin.value(harf));
            return;
        }
        QStyledItemDelegate::paint(p, opt, ix);
    }
    // Starting and running share one icon. An unknown letter gives a null icon, which paint leaves
    // out.
    static QIcon durumSimgesi(const QWidget* w, const QString& harf)
    {
        QStyle* s = w->style();
        if (harf == QLatin1String("W")) return s->standardIcon(QStyle::SP_BrowserReload);
        if (harf == QLatin1String("S") || harf == QLatin1String("R")) return s->standardIcon(QStyle::SP_MediaPlay);
        if (harf == QLatin1String("E")) return s->standardIcon(QStyle::SP_MessageBoxCritical);
        if (harf == QLatin1String("F")) return s->standardIcon(QStyle::SP_DialogApplyButton);
        return {};
    }
};

} // namespace

// Receives every account of the window on a connection of its own; every change of the
// window goes to the UI thread as a queued call.
class MailAlmaIsi : public QThread {
public:
    // What the worker needs of a grid row, copied before it starts, because the grid itself may be
    // read on the UI thread alone.
    struct Satir {
        int row;
        QString hesap;
    };
    // Takes the connection's settings and not the open Database, so that run can open a connection
    // inside its own thread.
    MailAlmaIsi(Tfmailtask* w, ConnectionInfo info, QString kullanici, QList<Satir> satirlar)
        : m_w(w), m_info(std::move(info)), m_kullanici(std::move(kullanici)), m_satirlar(std::move(satirlar))
    {
    }

protected:
    // Works through the accounts one after another. A failed connection does not end the run: its
    // text is kept and each row reports it as its own error, so no row is left waiting.
    void run() override
    {
        std::unique_ptr<Database> db;
        QString acilis;
        try {
            db = std::make_unique<Database>(m_info);
            db->open();
        } catch (const std::exception& e) {
            acilis = QString::fromUtf8(e.what());
        }
        for (const Satir& s : m_satirlar) {
            // The flag is set by the window's destructor; the accounts not yet begun are then
            // dropped.
            if (m_w->m_durdur) break;
            // The row is captured by value, as the call runs later on the UI thread, when this
            // loop may have gone on to the next account.
            ui([w = m_w, s] {
                w->lblMessage->setText(w->hucre(s.row, kBaslik));
                w->hucreYaz(s.row, kDurum, QStringLiteral("S"));
            });
            MailGorevDurumu d = durum(s.row);
            hesapGorevi(d, [&] {
                // Thrown inside the task, so that hesapGorevi puts it in the row and on the error
                // tab like any other failure.
                if (!db) throw std::runtime_error(acilis.toStdString());
                mailAlHesap(*db, m_kullanici, s.hesap, d);
            });
            // Queued calls arrive in the order they were posted, so the row is finished only after
            // the reports above have reached it.
            ui([w = m_w, s] {
                w->satirBitti(s.row, s.hesap, {MailKlasor::Gelen});
                w->prBar->setValue(w->prBar->value() + 1);
            });
        }
        if (db) db->close();
    }

private:
    template <class F>
    void ui(F f)
    {
        // The window is the context object: the call runs in its thread, and calls still waiting
        // when the window is destroyed are discarded by Qt.
        QMetaObject::invokeMethod(m_w, std::move(f), Qt::QueuedConnection);
    }
    // The worker's counterpart of Tfmailtask::satirDurumu. The callbacks hold this object, so they
    // must not be used after the thread has been deleted.
    MailGorevDurumu durum(int row)
    {
        MailGorevDurumu d;
        d.durum = [this, row](const QString& h) {
            ui([w = m_w, row, h] {
                // The test sits inside the queued call and so sees the cell as it is on delivery,
                // with an "E" posted shortly before already in place.
                if (w->hucre(row, kDurum) != QLatin1String("E")) w->hucreYaz(row, kDurum, h);
            });
        };
        d.yuzde = [this, row](int y) { ui([w = m_w, row, y] { w->hucreYaz(row, kYuzde, QString::number(y)); }); };
        d.mesaj = [this, row](const QString& m) { ui([w = m_w, row, m] { w->hucreYaz(row, kAciklama, m); }); };
        d.hata = [this](const QString& m) { ui([w = m_w, m] { w->hataEkle(m); }); };
        // Read directly and not through the queue, because the task needs the answer at once; the
        // flag is loaded atomically.
        d.durdur = [this] { return m_w->m_durdur.load(); };
        return d;
    }
    // Stays valid throughout run because the window's destructor waits for the thread.
    Tfmailtask* m_w;
    ConnectionInfo m_info;
    QString m_kullanici;
    QList<Satir> m_satirlar;
};

Tfmailtask::Tfmailtask(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("fmailtask"));
    setWindowTitle(QStringLiteral("Gönderme / Alma İşlemleri"));
    // The window deletes itself when it is closed, so a pointer to it must not be used after that.
    setAttribute(Qt::WA_DeleteOnClose);
    auto* lay = new QVBoxLayout(this);
    lblMessage = new QLabel(this);
    lblMessage->setObjectName(QStringLiteral("lblMessage"));
    prBar = new QProgressBar(this);
    prBar->setObjectName(QStringLiteral("prBar"));
    prBar->setTextVisible(false);
    pcMain = new QTabWidget(this);
    sgTask = new QTableWidget(0, 6, this);
    sgTask->setObjectName(QStringLiteral("sgTask"));
    sgTask->setHorizontalHeaderLabels({QString(), QStringLiteral("Görev"), QStringLiteral("Durum"),
                                       QStringLiteral("Açıklama"), QString(), QString()});
    // Widths of the visible columns; the 150 of the last one gives way to the stretch mode set
    // below.
    const int widths[] = {20, 250, 90, 150};
    for (int c = 0; c < 4; ++c) sgTask->setColumnWidth(c, widths[c]);
    sgTask->horizontalHeader()->setStretchLastSection(false);
    sgTask->horizontalHeader()->setSectionResizeMode(kAciklama, QHeaderView::Stretch);
    sgTask->setColumnHidden(kHesap, true);
    sgTask->setColumnHidden(kTur, true);
    sgTask->verticalHeader()->hide();
    sgTask->setEditTriggers(QAbstractItemView::NoEditTriggers);
    sgTask->setSelectionMode(QAbstractItemView::NoSelection);
    sgTask->setItemDelegate(new GorevCizici(sgTask));
    QFont bold = sgTask->horizontalHeader()->font();
    bold.setBold(true);
    sgTask->horizontalHeader()->setFont(bold);
    sgTask->horizontalHeader()->setStyleSheet(QStringLiteral("QHeaderView::section { color: navy; font-weight: bold; }"));
    memoHata = new QPlainTextEdit(this);
    memoHata->setObjectName(QStringLiteral("memoHata"));
    memoHata->setReadOnly(true);
    pcMain->addTab(sgTask, QStringLiteral("Görevler"));
    pcMain->addTab(memoHata, QStringLiteral("Hatalar"));
    lay->addWidget(lblMessage);
    lay->addWidget(prBar);
    lay->addWidget(pcMain, 1);
    resize(560, 300);
}

Tfmailtask::~Tfmailtask()
{
    // The flag has to be set before the wait, or the worker would go through all its remaining
    // accounts first.
    m_durdur = true;
    if (m_is) {
        // Waits for the worker while its queued calls to this window stay undelivered.
        while (!m_is->wait(100)) {
        }
        // Deleted after the wait, since destroying a QThread that still runs ends the program.
        delete m_is.data();
    }
    // Undoes the switching off in mastershow. Standing in the destructor it also covers a window
    // that goes away before isBitti.
    if (m_merkez.gonderAlEtkin) m_merkez.gonderAlEtkin(true);
}

QString Tfmailtask::hucre(int row, int col) const
{
    const QTableWidgetItem* i = sgTask->item(row, col);
    return i ? i->text() : QString();
}

void Tfmailtask::hucreYaz(int row, int col, const QString& text)
{
    // A row outside the grid is ignored, so a report for one that does not exist changes nothing.
    if (row < 0 || row >= sgTask->rowCount()) return;
    if (auto* i = sgTask->item(row, col)) i->setText(text);
    else sgTask->setItem(row, col, new QTableWidgetItem(text));
}

void Tfmailtask::hataEkle(const QString& text)
{
    // The text does more than inform: isBitti keeps the window open when this tab is not empty.
    memoHata->appendPlainText(text);
}

bool Tfmailtask::calisiyor() const
{
    return m_is && m_is->isRunning();
}

// Callbacks that write straight into one row, for tasks on the UI thread. An "E" is not
// overwritten, so a mail that failed stays visible when the account goes on with the next one.
MailGorevDurumu Tfmailtask::satirDurumu(int row)
{
    MailGorevDurumu d;
    d.durum = [this, row](const QString& h) {
        if (hucre(row, kDurum) != QLatin1String("E")) hucreYaz(row, kDurum, h);
    };
    d.yuzde = [this, row](int y) { hucreYaz(row, kYuzde, QString::number(y)); };
    d.mesaj = [this, row](const QString& m) { hucreYaz(row, kAciklama, m); };
    d.hata = [this](const QString& m) { hataEkle(m); };
    d.durdur = [this] { return m_durdur.load(); };
    return d;
}

namespace {

// Runs one account's task; a failure outside its mails ends it with the classified text.
void hesapGorevi(MailGorevDurumu& d, const std::function<void()>& gorev)
{
    // Both directions and both threads come through here; whether a report is written at once or
    // queued depends on d alone. As exceptions end here, the caller can go on to finish the row.
    try {
        gorev();
    } catch (const std::exception& e) {
        const QString m = mailBaglantiHatasi(e);
        d.durum(QStringLiteral("E"));
        d.mesaj(m);
        d.hata(m);
    }
}

} // namespace

// Ends a row: "F" unless an error was noted, 100 percent either way, then a refresh of the folders
// the task may have changed.
void Tfmailtask::satirBitti(int row, const QString& hesap, std::initializer_list<int> klasorler)
{
    if (hucre(row, kDurum) != QLatin1String("E")) hucreYaz(row, kDurum, QStringLiteral("F"));
    hucreYaz(row, kYuzde, QStringLiteral("100"));
    if (m_merkez.dugumYenile)
        for (int k : klasorler) m_merkez.dugumYenile(hesap, k);
}

void Tfmailtask::MailGonder(int row)
{
    MailGorevDurumu d = satirDurumu(row);
    const QString hesap = hucre(row, kHesap);
    // Runs on the calling thread and the shared connection, so the call returns when the account's
    // mail has been dealt with.
    hesapGorevi(d, [&] { mailGonderHesap(dbDeri().connection(), session().KullaniciKodu, hesap, d); });
    // Sending takes mail out of one folder and puts it into another, so both are refreshed.
    satirBitti(row, hesap, {MailKlasor::Giden, MailKlasor::Gonderilen});
}

void Tfmailtask::MailAl(int row)
{
    MailGorevDurumu d = satirDurumu(row);
    const QString hesap = hucre(row, kHesap);
    // Receives on the calling thread and the shared connection, where MailAlmaIsi does the same
    // work in the background.
    hesapGorevi(d, [&] { mailAlHesap(dbDeri().connection(), session().KullaniciKodu, hesap, d); });
    satirBitti(row, hesap, {MailKlasor::Gelen});
}

// Fills the grid and runs the whole job. The order matters: the rows must exist before the
// progress range is set, the mail centre's button is off before work starts, and sending is over
// before the worker begins to receive.
void Tfmailtask::mastershow()
{
    setListRowsColour(*sgTask);
    lblMessage->clear();
    pcMain->setCurrentIndex(0);
    memoHata->clear();
    sgTask->setRowCount(0);
    auto satir = [this](const QStringList& cells) {
        const int r = sgTask->rowCount();
        sgTask->insertRow(r);
        for (int c = 0; c < cells.size(); ++c) sgTask->setItem(r, c, new QTableWidgetItem(cells[c]));
    };
    {
        Query q(dbDeri().connection(), QStringLiteral("SELECT POP3ACCOUNT FROM MAILACCOUNT WHERE KNO = :K ORDER BY REFNO"));
        q.bind(QStringLiteral("K"), session().KullaniciKodu);
        q.exec();
        while (q.next()) {
            const QString h = q.value(0).toString();
            // Two accounts with both directions give four rows: receive and send for the first,
            // then for the second. The order is for display, as all sending runs first.
            if (Al) satir({"W", h + QStringLiteral(" - Alma İşlemi"), "0", QString(), h, "A"});
            if (Gonder) satir({"W", h + QStringLiteral(" - Gönderme İşlemi"), "0", QString(), h, "G"});
        }
    }
    // The blank row has no direction, so no task picks it up. It also keeps the bar's maximum at
    // 1, where a range of 0 to 0 would make Qt show an endless busy bar.
    if (sgTask->rowCount() == 0) satir({QString(), QString(), QString(), QString(), QString(), QString()});
    m_merkez = mailCenterAcSeam()();
    if (m_merkez.gonderAlEtkin) m_merkez.gonderAlEtkin(false);
    prBar->setValue(0);
    prBar->setMaximum(sgTask->rowCount());

    // The closing flag is false because the worker's end, and not this call, finishes the run.
    gorevleriCalistir(true, false, false, dbDeri().connection());

    QList<MailAlmaIsi::Satir> alinacak;
    if (Al)
        for (int r = 0; r < sgTask->rowCount(); ++r)
            if (hucre(r, kTur) == QLatin1String("A")) alinacak << MailAlmaIsi::Satir{r, hucre(r, kHesap)};
    // Started even when there is nothing to receive: its finished signal is what leads to isBitti,
    // also after a run that only sends.
    auto* is = new MailAlmaIsi(this, dbDeri().connection().info(), session().KullaniciKodu, alinacak);
    m_is = is;
    // Connected before the start, so that even a thread that ends at once is noticed. With the
    // window as context the call runs on the UI thread.
    connect(is, &QThread::finished, this, [this] { isBitti(); });
    is->start();
}

void Tfmailtask::gorevleriCalistir(bool gonder, bool al, bool kapanis, Database&)
{
    for (int r = 0; r < sgTask->rowCount(); ++r) {
        const QString tur = hucre(r, kTur);
        // A row runs when its direction was asked for; the blank row matches neither letter.
        if (!((al && tur == QLatin1String("A")) || (gonder && tur == QLatin1String("G")))) continue;
        lblMessage->setText(hucre(r, kBaslik));
        hucreYaz(r, kDurum, QStringLiteral("S"));
        if (tur == QLatin1String("A")) MailAl(r);
        else MailGonder(r);
        prBar->setValue(prBar->value() + 1);
    }
    // For a caller that has no worker to follow and wants the run closed here.
    if (kapanis) isBitti();
}

void Tfmailtask::isBitti()
{
    lblMessage->setText(QStringLiteral("E-Posta gönderme/alma işlemleri tamamlandı"));
    // The list is refreshed only while an account is selected in the mail centre.
    if (m_merkez.seciliHesap && !m_merkez.seciliHesap().trimmed().isEmpty() && m_merkez.listeYenile)
        m_merkez.listeYenile();
    // Emitted before close, which starts the deletion of this window.
    emit bitti();
    // Without errors the window goes away by itself; otherwise it stays and shows them. closeEvent
    // lets this close through because the worker is no longer running by then.
    if (memoHata->toPlainText().trimmed().isEmpty()) close();
    else pcMain->setCurrentWidget(memoHata);
}

void Tfmailtask::closeEvent(QCloseEvent* e)
{
    // Closing would delete the window and make its destructor wait for the worker, which would
    // block the UI, so it is refused until the thread has ended.
    if (calisiyor()) {
        e->ignore();
        return;
    }
    QWidget::closeEvent(e);
}

void Tfmailtask::keyPressEvent(QKeyEvent* e)
{
    if (e->key() == Qt::Key_Escape) {
        // Goes through close, so Escape is refused as well while the worker runs.
        vx::guarded([this] { close(); })();
        return;
    }
    QWidget::keyPressEvent(e);
}

Tfmailtask* mailtaskAc(bool Gonder, bool Al)
{
    auto* f = new Tfmailtask;
    // Both flags must be set before mastershow, which reads them to decide which rows to add.
    f->Gonder = Gonder;
    f->Al = Al;
    // Inside the main menu the task becomes an MDI child; without one it opens as a window of its
    // own.
    if (auto* menu = qobject_cast<Tfmenu*>(static_cast<QWidget*>(fmenu))) {
        if (QMdiSubWindow* sub = menu->addMdiChild(f)) sub->resize(580, 320);
    } else {
        f->show();
    }
    // The end of the run reaches the window through the event loop. The answered pointer becomes
    // invalid once the window closes, which happens without the user's doing after a run without
    // errors, so a caller that keeps it should hold it in a QPointer.
    vx::guarded([f] { f->mastershow(); })();
    return f;
}

} // namespace vx
