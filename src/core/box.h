#pragma once
// A rectangle in screen pixels: left and top inside, right and bottom just outside.

namespace vx {

struct Box {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
};

}  // namespace vx
