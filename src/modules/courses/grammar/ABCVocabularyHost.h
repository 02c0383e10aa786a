#pragma once
// How the beginners' grammar screen opens the beginners' vocabulary page, which belongs to the
// vocabulary module: the program's main installs the two calls as an entry of the screen context
// (the courses cannot reach that module themselves). Without them the screen shows no VOCABULARY
// page.

#include <functional>

class QWidget;
class TODFObj;

struct TABCVocabularyHost {
    // A new page over AOwner showing lesson ALesson's words; AOnClose runs when its back button is
    // pressed. The owner frees the page.
    std::function<QWidget*(QWidget* AOwner, TODFObj* ALessons, TODFObj* ASents, int ALesson, std::function<void()> AOnClose)>
        Open;
    std::function<void(QWidget* APage, bool OnOff)> ActiveChanged;
};
