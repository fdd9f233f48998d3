header
header
header
header
 2
Hand made
 1
Star
-
 1.5 -2
3e2 +4E-1
-0.5e+1 1.5776E-0005 ly
K0_IIIab

Empty
 0
