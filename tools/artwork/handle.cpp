#include "tools/artwork/handle.h"

#include "tools/artwork/panel_layout.h"

namespace artwork {

Canvas paintHandle() {
    Canvas cap(kHandleWidth, kHandleHeight);
    // The fader draws the cap one pixel right of its track, so the last column falls
    // outside the track and is never seen: the cap's right rim is the column before.
    constexpr int kRight = kHandleWidth - 2;
    constexpr int kBottom = kHandleHeight - 1;
    constexpr int kCentreRow = kHandleHeight / 2;
    for (int y = 0; y < kHandleHeight; ++y) {
        const float t = float(y) / float(kBottom);
        for (int x = 0; x < kHandleWidth; ++x) {
            // A soft barrel across, darker towards the bottom.
            const float across = (x - kRight / 2.0f) / (kRight / 2.0f);
            const float barrel = 1.0f - 0.22f * across * across;
            Colour c = mix(Colour{134, 186, 70}, Colour{72, 118, 38}, t);
            cap.set(x, y, scaled(c, barrel));
        }
    }
    for (int x = 0; x <= kRight; ++x) {
        cap.set(x, 0, Colour{206, 238, 150});
        cap.set(x, 1, mix(cap.at(x, 1), Colour{190, 228, 130}, 0.5f));
        cap.set(x, kBottom, Colour{22, 40, 14});
        cap.set(x, kBottom - 1, mix(cap.at(x, kBottom - 1), Colour{30, 54, 18}, 0.6f));
    }
    for (int y = 1; y < kBottom; ++y) {
        cap.set(0, y, Colour{184, 226, 120});
        cap.set(kRight, y, Colour{26, 46, 16});
        cap.set(kRight + 1, y, Colour{26, 46, 16});
    }
    cap.set(kRight + 1, 0, Colour{26, 46, 16});
    cap.set(kRight + 1, kBottom, Colour{22, 40, 14});
    // Grip ridges either side of the centre line, which marks the value.
    for (int offset : {-6, -4, 4, 6}) {
        cap.fillRect(2, kCentreRow + offset, kRight - 3, 1, Colour{40, 70, 22}, 0.55f);
        cap.fillRect(2, kCentreRow + offset + 1, kRight - 3, 1, Colour{200, 235, 150}, 0.35f);
    }
    cap.fillRect(1, kCentreRow, kRight - 1, 1, Colour{14, 26, 8});
    cap.fillRect(1, kCentreRow + 1, kRight - 1, 1, Colour{214, 244, 160}, 0.7f);
    return cap;
}

}  // namespace artwork
