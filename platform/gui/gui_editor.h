// The toolkit's editor base: what the host opens, idles and closes, bridging the host
// interface to a frame of views.
#pragma once

#include <atomic>
#include <cstdint>
#include <vector>

#include "platform/gui/frame.h"
#include "platform/os/current_thread.h"
#include "platform/vst2/audio_effect.h"

class AEffGUIEditor : public AEffEditor {
public:
    // Registers itself as the effect's editor and notes the current time.
    explicit AEffGUIEditor(AudioEffect* effect);
    ~AEffGUIEditor() override;

    // Slot order of the toolkit's editor base.
    bool getRect(ERect** rect) override;
    // Base: closes a frame still open, keeps the parent window and sets the update flag.
    bool open(void* parentWindow) override;
    void close() override;
    // Base: if the update flag is set, clears it and runs update; then the frame draws
    // every dirty view. An idle that arrives while another thread's is running returns
    // at once.
    void idle() override;
    virtual void update();
    virtual void postUpdate() { updateFlag = true; }
    int32_t onKeyDown(VstKeyCode& keyCode) override;
    int32_t onKeyUp(VstKeyCode& keyCode) override;
    bool setKnobMode(int32_t mode) override;
    bool onWheel(float distance) override;
    void setParameter(int32_t /*index*/, float /*value*/) override {}
    virtual void draw(ERect* area);
    // One pass of a modal loop (the frame's idle step).
    virtual void doIdleStuff();

    CFrame* getFrame() const { return frame; }
    bool isUpdatePosted() const { return updateFlag; }
    static int32_t getKnobMode() { return knobMode; }

protected:
    // The right to run the editor's idle, held by one thread at a time. The thread
    // that holds it may come in again: a drag's modal loop idles from inside an idle,
    // and so does a host's idle callback made from there.
    class IdleTurn {
    public:
        explicit IdleTurn(AEffGUIEditor& editor);
        ~IdleTurn();
        IdleTurn(const IdleTurn&) = delete;
        IdleTurn& operator=(const IdleTurn&) = delete;
        // False while another thread's idle runs: then nothing of the editor may be touched.
        bool granted() const { return mine; }

    private:
        std::atomic<os::ThreadId>& owner;
        bool outermost = false;  // this thread took the turn here and gives it back
        bool mine = false;
    };

    CFrame* frame = nullptr;
    bool updateFlag = false;
    uint32_t lastTicks = 0;
    static int32_t knobMode;

private:
    // The frame goes now, or, when one of its views is still handling a press, at the
    // next open or the editor's end after that press is over.
    void retireFrame();
    void deleteFinishedFrames();

    // Frames closed while one of their views was still inside a press: a drag keeps
    // the host alive through its idle callback, and a host may close the editor from
    // there. The view's modal loop is still running, so such a frame lives on, out of
    // the editor's sight.
    std::vector<CFrame*> closedFrames;
    // The thread whose idle runs, 0 for none. Hosts must idle from one thread; one
    // that idles from two at once must still not take the frame apart.
    std::atomic<os::ThreadId> idlingThread{0};
};
