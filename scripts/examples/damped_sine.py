"""
type: plotter
name: Damped sine
Plots y = exp(-x / 4) * sin(2 * pi * x) for x from 0 to 20 in steps of 0.01.
A script hands its graph back through ValuesX.Value and ValuesY.Value: lists
of numbers, or arrays (numpy, array.array) of the same length.
"""
import math

DECAY = 4.0
STEP = 0.01
COUNT = 2001

xs = [i * STEP for i in range(COUNT)]
ys = [math.exp(-x / DECAY) * math.sin(2 * math.pi * x) for x in xs]

ValuesX.Value = xs
ValuesY.Value = ys
print("Damped sine: %d points, decay %g" % (COUNT, DECAY))
