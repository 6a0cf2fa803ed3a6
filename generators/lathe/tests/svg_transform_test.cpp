// The SVG transform attribute: the six functions, their composition and the errors.
#include "svg/svg_transform.h"

#include <vorta/Exceptions.h>

#include <cmath>
#include <gtest/gtest.h>

namespace {

// One row: the attribute text, a point, and where the parsed transform must take it.
struct Mapping
{
    const char* value;
    QPointF from;
    QPointF to;
};

TEST(SvgTransform, MapsPointsAsSvgDefines)
{
    // The degree factor is a float widened to double, which leaves the tangent about 1.2e-8 short
    // of 1. The skew rows are compared within 1e-12, so an expected value of exactly 1 would be
    // too coarse for a parser working with this factor.
    const double skew = std::tan(45 * double(0.017453292f));
    // Blank text gives the identity. A missing second value means 0 for translate but the first
    // value again for scale, and rotate with three values turns about the given centre, which
    // therefore stays in place.
    const Mapping cases[] = {
        {"", {3, 4}, {3, 4}},
        {"   ", {3, 4}, {3, 4}},
        {"translate(10,20)", {0, 0}, {10, 20}},
        {"translate(10)", {0, 0}, {10, 0}},
        {"scale(2)", {1, 1}, {2, 2}},
        {"scale(2 3)", {1, 1}, {2, 3}},
        {"rotate(90)", {1, 0}, {0, 1}},
        {"rotate(90,10,10)", {10, 10}, {10, 10}},
        {"rotate(90,10,10)", {20, 10}, {10, 20}},
        {"matrix(1,0,0,1,5,7)", {2, 3}, {7, 10}},
        {"matrix(0,1,-1,0,0,0)", {1, 0}, {0, 1}},
        {"skewX(45)", {0, 1}, {skew, 1}},
        {"skewX(45)", {1, 0}, {1, 0}},
        {"skewY(45)", {1, 0}, {1, skew}},
        {"skewY(45)", {0, 1}, {0, 1}},
        // The rightmost function maps first.
        {"translate(10,0) scale(2)", {1, 0}, {12, 0}},
        {"scale(2) translate(10,0)", {1, 0}, {22, 0}},
        {"scale(2),translate(10,0)", {1, 0}, {22, 0}},
        {"translate(10, 20)", {0, 0}, {10, 20}},
        {"translate(10 ,20)", {0, 0}, {10, 20}},
        {"translate(10 20)", {0, 0}, {10, 20}},
        {"  translate(-1.5,2.)  ", {0, 0}, {-1.5, 2}},
        // Functions that do not fit are passed over next to one that does.
        {"rotate( 45) translate(10)", {0, 0}, {10, 0}},
        {"translate (10) scale(3)", {1, 1}, {3, 3}},
        // Written back to back, each function still counts.
        {"translate(10,0)scale(2)", {1, 0}, {12, 0}},
    };
    for (const Mapping& c : cases) {
        SCOPED_TRACE(c.value);
        // Parsing happens in the constructor; the composed matrix is then read from the object.
        // For "translate(10,0) scale(2)" the point 1 becomes 2 and then 12; with the functions
        // swapped it becomes 11 and then 22.
        const QPointF mapped = TransformParser(c.value).transform.map(c.from);
        EXPECT_NEAR(mapped.x(), c.to.x(), 1e-12);
        EXPECT_NEAR(mapped.y(), c.to.y(), 1e-12);
    }
    // Checks the expected value itself: single precision moves it off 1 by less than 1e-7.
    EXPECT_NEAR(skew, 1.0, 1e-7);
}

TEST(SvgTransform, Errors)
{
    struct Failure
    {
        const char* value;
        // Function and parameter tell which stage refused the text, which the message alone would
        // not always show.
        const char* function;
        const char* parameter;
        const char* message;
    };
    // Text that is not blank must hold at least one function that fits, so "rotate( 45)" fails
    // alone although it is passed over beside a valid one. Numbers with a leading dot, a plus sign
    // or an exponent do not fit. In "10-5" the characters are accepted and the conversion then
    // fails, naming parameter 0. Messages quote the whole trimmed line, not just the function at
    // fault.
    const Failure cases[] = {
        {"rotate( 45)", "TransformParser::TransformParser", "trans", "Can't parse string 'rotate( 45)'"},
        {" translate (10) ", "TransformParser::TransformParser", "trans",
         "Can't parse string 'translate (10)'"},
        {"scale(.5)", "TransformParser::TransformParser", "trans", "Can't parse string 'scale(.5)'"},
        {"translate(+5)", "TransformParser::TransformParser", "trans", "Can't parse string 'translate(+5)'"},
        {"scale(1e-3)", "TransformParser::TransformParser", "trans", "Can't parse string 'scale(1e-3)'"},
        {"Rotate(45)", "TransformParser::TransformParser", "trans",
         "Unknown transformation 'Rotate' in line 'Rotate(45)'"},
        {"scale(2) wobble(1)", "TransformParser::TransformParser", "trans",
         "Unknown transformation 'wobble' in line 'scale(2) wobble(1)'"},
        {"translate(10-5)", "ParseNumbers", "p", "Can't convert 0 parameter (10-5) to double"},
        {"rotate(45,10)", "TransformParser::ParseRotate", "p",
         "rotate() transformation needs to have 1 or 3 parameters"},
        {"rotate(1,2,3,4)", "TransformParser::ParseRotate", "p",
         "rotate() transformation needs to have 1 or 3 parameters"},
        {"matrix(1,0,0,1)", "TransformParser::ParseMatrix", "p",
         "matrix() transformation needs to have exactly 6 parameters"},
        {"translate(1,2,3)", "TransformParser::ParseTranslate", "p",
         "translate() transformation needs to have 1 or 2 parameters"},
        {"scale(1,2,3)", "TransformParser::ParseScale", "p",
         "scale() transformation needs to have 1 or 2 parameters"},
        {"skewX(1,2)", "TransformParser::ParseSkewX", "p",
         "skewX() transformation needs to have exactly 1 parameter"},
        {"skewY(1,2)", "TransformParser::ParseSkewY", "p",
         "skewY() transformation needs to have exactly 1 parameter"},
        // The count is checked before the numbers.
        {"matrix(1-2,3)", "TransformParser::ParseMatrix", "p",
         "matrix() transformation needs to have exactly 6 parameters"},
    };
    for (const Failure& c : cases) {
        SCOPED_TRACE(c.value);
        try {
            TransformParser parser(c.value);
            // Not fatal, so the remaining rows still run when one row fails to throw.
            ADD_FAILURE() << "no exception";
        } catch (const InvalidParameterException& e) {
            // All three parts are compared, so moving a check to another function or renaming its
            // parameter changes the result here.
            EXPECT_EQ(e.GetFunction(), c.function);
            EXPECT_EQ(e.GetParameter(), c.parameter);
            EXPECT_EQ(e.GetMessage(), c.message);
        }
    }
}

} // namespace
