// AnimationFileWriter.h -- builds animation file (.air) text, for the bundled content and for test fixtures.
#pragma once

#include <string>
#include <vector>

struct AirBox {
    int x1, y1, x2, y2;
};

class AirWriter {
public:
    // "[Begin Action n]".
    AirWriter& Action(int number);
    // "Clsn1: n" / "Clsn2: n" (or the Default forms) followed by one box line per box.
    AirWriter& Boxes(int list, const std::vector<AirBox>& boxes, bool isDefault = false);
    // "group, image, x, y, time" with ", flip" and ", blend" when either is given.
    AirWriter& Element(int group, int image, int x, int y, int time, const std::string& flip = "",
                       const std::string& blend = "");
    AirWriter& LoopStart();
    // Any line as it is.
    AirWriter& Line(const std::string& line);

    const std::string& Text() const { return text_; }

private:
    std::string text_;
};
