// AnimationFileWriter.cpp -- animation file text.
#include "content/formats/AnimationFileWriter.h"

// Builds animation text by appending to one string: the other methods format their lines and hand
// them to Line, which adds the CR LF ending. Methods return the writer itself, so calls can be
// chained. The text follows the order of the calls, so an action's header has to be written before
// its boxes and elements.
AirWriter& AirWriter::Action(int number) {
    return Line("[Begin Action " + std::to_string(number) + "]");
}

AirWriter& AirWriter::Boxes(int list, const std::vector<AirBox>& boxes, bool isDefault) {
    const std::string name = "Clsn" + std::to_string(list);
    Line(name + (isDefault ? "Default: " : ": ") + std::to_string(boxes.size()));
    for (size_t i = 0; i < boxes.size(); ++i) {
        const AirBox& b = boxes[i];
        Line(" " + name + "[" + std::to_string(i) + "] = " + std::to_string(b.x1) + ", " +
             std::to_string(b.y1) + ", " + std::to_string(b.x2) + ", " + std::to_string(b.y2));
    }
    return *this;
}

AirWriter& AirWriter::Element(int group, int image, int x, int y, int time,
                              const std::string& flip, const std::string& blend) {
    std::string line = std::to_string(group) + ", " + std::to_string(image) + ", " +
                       std::to_string(x) + ", " + std::to_string(y) + ", " + std::to_string(time);
    // A blend without a flip still writes the empty flip field, which keeps blend in seventh
    // place: "0, 1, 0, 0, 2, , A".
    if (!flip.empty() || !blend.empty()) line += ", " + flip;
    if (!blend.empty()) line += ", " + blend;
    return Line(line);
}

AirWriter& AirWriter::LoopStart() { return Line("Loopstart"); }

AirWriter& AirWriter::Line(const std::string& line) {
    text_ += line;
    text_ += "\r\n";
    return *this;
}
