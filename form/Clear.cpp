#include "form/Clear.h"

namespace tarnel {

void clearSettings(Settings& settings) {
    auto clearList = [&](ListId list) {
        for (int k = 1; k <= numberList(list).length; ++k)
            settings.setText(numberEntryIndex(list, k), "");
    };
    clearList(ListId::TCV1);
    clearList(ListId::TCV2);
    clearList(ListId::POO1);
    clearList(ListId::POO2);
    for (const char* name :
         {"memoSMSV1", "memoSMSV2", "memoSMSNV1", "memoSMSNV2", "memoSMSZAP1", "memoSMSZAP2", "memoSMSVYP1",
          "memoSMSVYP2", "MemoDTMFZAP1", "MemoDTMFZAP2", "MemoDTMFVYP1", "MemoDTMFVYP2"})
        settings.setText(name, "");
    clearList(ListId::TCZSSMS);
    clearList(ListId::POV1);
    clearList(ListId::POV2);
    clearList(ListId::PZS1);
    clearList(ListId::PZS2);
    for (const char* name : {"spinINTERVAL", "spinCas", "SpinCASRELE1", "SpinCASRELE2", "spinKREDIT"})
        settings.setText(name, "0");
    settings.setChecked("rbVST1_1", true);
    settings.setChecked("rbVST2_1", true);
    settings.setChecked("rbVST1_2", false);
    settings.setChecked("rbVST2_2", false);
}

} // namespace tarnel
