#pragma once
// The main window's one image list: the 24 x 24 pictures of its toolbar
// buttons, menu entries and tabs.
#include <QIcon>

namespace ImageList {

enum class Picture {
    Connection,     // "Bağlantı"
    Connect,        // "Optik Okuyucuya Baglan"
    Disconnect,     // "Baglantıyı Kapat"
    PortSettings,   // "Bağlantı Ayarları"
    ReadForms,      // "Form Oku"
    ReadOne,        // "Tek Bir Form Oku"
    ReadAll,        // "Bütün Formları Oku"
    PathCleaning,   // "Kagıt Yolu Temizleme"
    Calibration,    // "Çift Kagıt Kalibrasyonu Yap"
    ResetCounter,   // "Sayacı Sıfırla"
    Exit,           // "ÇIKIŞ"
    Save,           // "Kaydet"
    Clear,          // "Temizle"
    FieldDetail,    // "Tanım Detay"
    Cancel,         // "Vazgeç"
    FormTab,        // "OPTİK FORM"
    ServiceTab,     // "Optik Okuyucu Ayarları"
};

constexpr int Size = 24;

// The picture, Size x Size: the platform's standard icon, or one drawn here
// where the platform has none that fits.
QIcon Icon(Picture picture);

} // namespace ImageList
