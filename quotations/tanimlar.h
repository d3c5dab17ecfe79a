#pragma once
#include "framework/kodtablosu.h"

namespace vx {

// The sales definition tables, each on the single-table form: discount classes and bands,
// due-term discounts, note texts, alternative quotation headings and the operation steps
// of order tracking.

// "İskonto Oranları" (KARTISK): a class's rate lies between 0 and 99.
class Tfkartisk : public TfKodTablosu {
    Q_OBJECT
public:
    explicit Tfkartisk(QWidget* parent = nullptr);
    static const FormDeclaration& declaration();

protected:
    void dSetBeforePost() override;
};

// "Vade Bazlı İskonto Oranları" (KARTISKV).
class Tfkartiskv : public TfKodTablosu {
    Q_OBJECT
public:
    explicit Tfkartiskv(QWidget* parent = nullptr);
    static const FormDeclaration& declaration();
};

// "Teklif Açıklama" (TEKLIFNOT): the text's rich edit fills the entry page.
class TfTeklifNot : public TfKodTablosu {
    Q_OBJECT
public:
    explicit TfTeklifNot(QWidget* parent = nullptr);
    static const FormDeclaration& declaration();
    void FormResize();

protected:
    void resizeEvent(QResizeEvent* e) override;
};

// "Alternatif Teklim Tanımları" (ALTTEKTANIM): numbered from its counter; a new heading's
// position must be free.
class Tfalttektanim : public TfKodTablosu {
    Q_OBJECT
public:
    explicit Tfalttektanim(QWidget* parent = nullptr);
    static const FormDeclaration& declaration();
    void MasterShow() override;

protected:
    void dSetNewRecord() override;
    void dSetBeforePost() override;
};

// "Sipariş Üretim Takibi İşlem Kodları" (SIPTISLEM).
class Tfsiptislem : public TfKodTablosu {
    Q_OBJECT
public:
    explicit Tfsiptislem(QWidget* parent = nullptr);
    static const FormDeclaration& declaration();
};

// Query screen first, new-record mode, fixed condition, then the preset code (the entry
// page on a new record with it).
Tfkartisk* kartiskAc(bool SorguModu, bool YeniKayitModu, const QString& SabitFiltre, const QString& BISKONTO);
Tfkartiskv* kartiskvAc(bool SorguModu, bool YeniKayitModu, const QString& SabitFiltre, const QString& VISKONTO);
TfTeklifNot* teklifnotAc();
Tfalttektanim* alttektanimAc(bool SorguModu, bool YeniKayitModu, const QString& SabitFiltre);
// The list option ("1" hides the list) comes before the preset step type.
Tfsiptislem* siptislemAc(bool SorguModu, bool YeniKayitModu, const QString& SabitFiltre, const QString& ListeGizle,
                         const QString& ISLEMTIPI);

void declareSatisTanimlari();

} // namespace vx
